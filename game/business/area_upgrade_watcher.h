// Something inside an area whose content bounds one of the area's upgrade levels or shows it:
// a lumber yard's store house holds as many logs as it has slots, a tree plot has a model for
// so many tree levels. The area asks every watcher among its children (hidden ones included)
// for the highest level the content can show before it sells the next one, and tells them when
// it has raised a level.
// Depends on nothing.
#pragma once

#include <string_view>

namespace tw {

class AreaUpgradeWatcher {
 public:
  virtual ~AreaUpgradeWatcher() = default;
  // The highest level of `key` this content can show; 0 when it does not bound `key`.
  virtual int upgradeLimit(std::string_view key) const = 0;
  // The area has just raised its level of `key`.
  virtual void upgradeRaised(std::string_view /*key*/) {}
};

}  // namespace tw
