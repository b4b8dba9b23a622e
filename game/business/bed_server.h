// What a bed needs of a staff agent that serves it: the bed starts the agent's service (the
// agent stands still with its flag set), may halt it (the flag is cleared), and tells it when
// the service has completed (the agent gives up the item it brought and moves on). The staff
// module's agents implement it; a bed finds it on the object that serves it, so the business
// core needs no staff class. Depends on nothing.
#pragma once

namespace tw {

class BedServer {
 public:
  virtual ~BedServer() = default;

  // The bed's service has begun with this agent: it is serving and stops walking.
  virtual void beginServing() = 0;
  // The bed's service was halted: the agent no longer counts as serving.
  virtual void stopServing() = 0;
  // The bed's service reached 100%.
  virtual void FinishMedicate() = 0;
};

}  // namespace tw
