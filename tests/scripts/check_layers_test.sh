#!/usr/bin/env bash
# scripts/check-layers on small planted trees: each case adds one include to a tree that passes
# and says whether the check must now fail, and a failure must name the planted file (so that
# a check failing for another reason is not taken for the rule). Then the real checkout passes.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
checkout="$here/../.."
check="$checkout/scripts/check-layers"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A tree that passes: the engine, the shell, the kit, the registry and a few levels, each with
# the includes it is allowed.
base_tree() {
  local root=$1
  mkdir -p "$root"/engine/world "$root"/game/{shell,kit,registry,eggfarm,business,staff,lumber,mining,demo}
  echo '#include "engine/world/lifetime.h"' >"$root/engine/world/world.h"
  echo '#include "engine/world/world.h"' >"$root/game/shell/ui_manager.h"
  echo '#include "game/shell/ui_manager.h"' >"$root/game/kit/carry_stack.h"
  printf '#include "game/shell/ui_manager.h"\n#include "game/kit/carry_stack.h"\n' >"$root/game/eggfarm/chicken.h"
  echo '#include "game/kit/carry_stack.h"' >"$root/game/business/desk.h"
  echo '#include "game/business/desk.h"' >"$root/game/staff/agent.h"
  printf '#include "game/eggfarm/chicken.h"\n#include "game/staff/agent.h"\n' >"$root/game/registry/register_game.cpp"
}

failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# case name | file planted | line in it | must the check fail?
cases="
shell_includes_a_level       |game/shell/ad_manager.cpp   |#include \"game/eggfarm/ui_revival.h\" |yes
kit_includes_a_level         |game/kit/errand.h           |#include <game/staff/agent.h>         |yes
level_includes_a_level_not_listed|game/eggfarm/egg.h      |#include \"game/business/desk.h\"     |yes
level_includes_a_level_listed_for_another|game/mining/mine.h|#include \"game/staff/agent.h\"     |yes
demo_includes_a_level        |game/demo/demo.h            |#include \"game/eggfarm/chicken.h\"   |yes
engine_includes_the_game     |engine/world/scene.h        |#include \"game/shell/ui_manager.h\"  |yes
game_includes_the_autopilot  |game/eggfarm/egg.h          |#include \"autopilot/level_strategy.h\" |yes
autopilot_includes_the_window|autopilot/pilot.h           |#include \"engine/render/game_window.h\" |yes
autopilot_includes_the_game  |autopilot/pilot.h           |#include \"game/eggfarm/chicken.h\"   |no
staff_includes_business      |game/staff/errand.h         |#include \"game/business/desk.h\"     |no
lumber_includes_staff_and_business|game/lumber/saw.h      |#include \"game/staff/agent.h\"       |no
a_level_includes_its_own_module|game/eggfarm/egg.h        |#include \"game/eggfarm/chicken.h\"   |no
the_registry_includes_every_level|game/registry/r.cpp     |#include \"game/lumber/saw.h\"        |no
"

base_tree "$scratch/base"
out=$(bash "$check" "$scratch/base" 2>&1) || fail "the base tree fails: $out"

while IFS='|' read -r name file line expect_fail; do
  name=$(xargs <<<"$name")
  [[ -n "$name" ]] || continue
  file=$(xargs <<<"$file")
  line=$(sed 's/[[:space:]]*$//' <<<"$line")
  expect_fail=$(xargs <<<"$expect_fail")
  root="$scratch/$name"
  base_tree "$root"
  mkdir -p "$root/$(dirname "$file")"
  echo "$line" >>"$root/$file"
  out=$(bash "$check" "$root" 2>&1)
  status=$?
  if [[ "$expect_fail" == yes ]]; then
    [[ $status -ne 0 ]] || fail "$name: passes"
    [[ "$out" == *"$file:"* ]] || fail "$name: the report does not name $file: $out"
  else
    [[ $status -eq 0 ]] || fail "$name: fails: $out"
  fi
done <<<"$cases"

out=$(bash "$check" 2>&1) || fail "the checkout fails: $out"
out=$(bash "$check" "$checkout" 2>&1) || fail "the checkout given as the root fails: $out"

[[ $failures -eq 0 ]] && echo "check-layers: all cases behave"
exit $((failures > 0))
