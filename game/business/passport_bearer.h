// What a desk needs of a staff agent that brings it a passport: the desk, having resolved its
// customer's case with it, tells the agent to give the passport up and move on. The staff
// agents implement it; a desk finds it on the object that brought the passport, so the business
// core needs no staff class. Depends on nothing.
#pragma once

namespace tw {

class PassportBearer {
 public:
  virtual ~PassportBearer() = default;

  // The desk has taken the passport.
  virtual void passportTaken() = 0;
};

}  // namespace tw
