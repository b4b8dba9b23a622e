// A document desk, in one of two roles. A producing desk (`autoSpawn`) stacks a new document
// every 0.75 s up to `maxDocument`. An officer desk turns the newest document on it into a cash
// bundle every 2.5 s: the document shrinks and jumps onto the bundle pile, and the officer's
// "Work" flag is up while documents wait. Documents and bundles are not saved.
//
// The business player's "DocumentTrigger" (mining_stations.cpp) picks documents off a producing
// desk, puts them on an officer desk and collects its bundles, each worth `cashValue`.
// Content: `documentPrefab` and `cashPrefab` (hidden templates, the bases of the piles; the
// bundle template is also where the officer throws), `officerAnimator` (optional) with the bool
// "Work". Depends on the tween service, stacked_placement.h and the business areas.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"

namespace tw {

class Block;

class DocumentSpawn : public Component {
  TW_COMPONENT(DocumentSpawn)
 public:
  static constexpr std::string_view kDocumentTrigger = "DocumentTrigger";
  static constexpr std::string_view kWorkBool = "Work";
  static constexpr double kProduceInterval = 0.75;
  static constexpr double kOfficerInterval = 2.5;
  static constexpr float kThrowTime = 0.2f;
  static constexpr float kThrowPower = 0.5f;
  static constexpr float kDocumentRise = 0.025f;
  static constexpr float kCashRise = 0.0625f;

  Ref<Animator> officerAnimator;
  std::vector<Ref<GameObject>> documentList;
  std::vector<Ref<GameObject>> cashList;
  Ref<GameObject> documentPrefab;
  Ref<GameObject> cashPrefab;
  int maxDocument = 100;
  bool autoSpawn = false;
  bool isOfficerWorking = false;
  int cashValue = 10;  // cash one bundle pays the player
  Ref<Block> block;

  void Start() override;
  void Update() override;

  bool IsFull() const;
  void AddToLast();
  GameObject* GetLast();
  glm::vec3 GetLastPosition() const;
  void AddCashToLast();
  GameObject* GetLastCash();

  Task Produce();
  Task Process();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("officerAnimator", &DocumentSpawn::officerAnimator)
        .field("documentPrefab", &DocumentSpawn::documentPrefab)
        .field("cashPrefab", &DocumentSpawn::cashPrefab)
        .field("maxDocument", &DocumentSpawn::maxDocument)
        .field("autoSpawn", &DocumentSpawn::autoSpawn)
        .field("isOfficerWorking", &DocumentSpawn::isOfficerWorking)
        .field("cashValue", &DocumentSpawn::cashValue)
        .view("documentCount", &DocumentSpawn::documentCountView)
        .view("cashCount", &DocumentSpawn::cashCountView)
        .method("AddToLast", &DocumentSpawn::AddToLast)
        .method("AddCashToLast", &DocumentSpawn::AddCashToLast);
  }

 private:
  Json documentCountView() const { return static_cast<long long>(documents()); }
  Json cashCountView() const { return static_cast<long long>(cashList.size()); }
  std::size_t documents() const;
};

}  // namespace tw
