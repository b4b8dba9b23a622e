// A bed: its start, service progress, completion and reset.
#include "game/business/bed.h"

namespace tw {

void Bed::Start() {}
GameObject* Bed::GetAITarget() const { return aiTarget.get(); }
GameObject* Bed::GetRandomPerson() const { return nullptr; }
void Bed::SetInactivePerson() {}
void Bed::StartMedicate(GameObject*) {}
void Bed::StopMedicate() {}
void Bed::CompleteMedicating() {}
void Bed::AutoResetBed() {}
void Bed::AddBedToWaitingBeds() {}
void Bed::LayPerson() {}
Bed::RequestType Bed::RequestFor(BedType, int) { return RequestType::None; }
void Bed::checkContent(std::vector<std::string>&) const {}

}  // namespace tw
