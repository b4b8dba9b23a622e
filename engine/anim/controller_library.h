// Where controller files come from: the content folder the app names at start-up, and a cache
// so that every copy of a character shares one parsed controller.
//
// The content root is engine-wide because it is a fact of the installation, not of a world;
// the app sets it once (tests point it at their fixture folder). Depends on anim's controller
// model and on engine/scene's reading of untrusted JSON.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/anim/animation_controller.h"

namespace tw {

// The folder that controller paths are relative to. Until it is set, paths are relative to the
// working directory.
void setAnimationContentRoot(std::filesystem::path root);
std::filesystem::path animationContentRoot();

// The controller in `path` (relative to the content root, or absolute), parsed once and kept.
// Throws ControllerError naming the file when it is missing or bad; failures are not kept, so
// a fixed file is read again on the next call.
std::shared_ptr<const AnimationController> loadController(std::string_view path);

// Whether content may name controller files outside the content root. The game confines it (a
// scene is untrusted input and must not make the game read any file it likes); engine tests
// leave it open and name their fixtures by absolute path.
void confineAnimationContent(bool confined);

// The controller a piece of content (an Animator's `controller`) names: as loadController, but
// while confined the path must be relative and stay inside the content root.
std::shared_ptr<const AnimationController> loadContentController(std::string_view path);

// Reads and parses a file, bypassing the cache; sizes and nesting are limited as for any content
// file. Throws ControllerError.
AnimationController readControllerFile(const std::filesystem::path& file);

// Forgets every cached controller (tools that edit content, tests).
void clearControllerCache();

}  // namespace tw
