// Tween handles: every call looks the tween up by id, so a stale handle finds nothing.
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/tween/tween_service.h"

namespace tw {

Tween::Tween(TweenService& service, std::uint64_t id) : service_(&service), id_(id) {}

Tween Tween::onComplete(std::function<void()> callback) {
  if (TweenService* s = service_.get())
    if (auto* e = s->find(id_)) e->onComplete = std::move(callback);
  return *this;
}

Tween Tween::setEase(Ease ease) {
  // The ease is looked up on every advance, so changing it midway moves the value onto the new
  // curve in the next frame.
  if (TweenService* s = service_.get())
    if (auto* e = s->find(id_)) e->ease = ease;
  return *this;
}

Tween Tween::setDelay(float seconds) {
  // The delay counts from the tween's first advance, not from this call: after 0.2 s of waiting, a
  // delay of 0.5 leaves 0.3 s.
  if (TweenService* s = service_.get())
    if (auto* e = s->find(id_); e && !e->begun) e->delay = std::max(0.0f, seconds);
  return *this;
}

bool Tween::isPlaying() const {
  TweenService* s = service_.get();
  return s && s->find(id_) != nullptr;
}

void Tween::kill() {
  // Only marks the entry. The service erases it after its pass, so a callback can kill tweens
  // without shifting the entries being walked.
  if (TweenService* s = service_.get())
    if (auto* e = s->find(id_)) e->over = true;
}

}  // namespace tw
