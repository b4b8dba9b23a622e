// Frame pacing: a steady schedule, and no burst of short frames after a slow one.
#include "engine/render/frame_pacer.h"

#include <gtest/gtest.h>

#include "engine/render/frame_stats.h"

namespace tw {
namespace {

TEST(FramePacer, FramesStartOnASteadyScheduleWhateverTheirWork) {
  for (double fps : {60.0, 30.0}) {
    FramePacer pacer(fps);
    double now = 100;
    double previousStart = -1;
    for (int i = 0; i < 10; ++i) {
      now += 0.002 + 0.001 * (i % 3);  // the frame's work
      now += pacer.delayAfterFrame(now);
      if (previousStart >= 0) {
        EXPECT_NEAR(now - previousStart, 1.0 / fps, 1e-9) << fps << " fps, frame " << i;
      }
      previousStart = now;
    }
  }
}

TEST(FramePacer, ALateFrameStartsTheScheduleOverInsteadOfRushing) {
  FramePacer pacer(60);
  double now = 0;
  now += pacer.delayAfterFrame(now);  // on schedule
  now += 0.1;                         // a hitch of six frames
  EXPECT_EQ(pacer.delayAfterFrame(now), 0.0);
  now += 0.001;
  EXPECT_NEAR(pacer.delayAfterFrame(now), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FrameStats, TheMedianIsOverTheKeptFramesOnly) {
  FrameStats stats;
  EXPECT_EQ(stats.medianSeconds(), 0);
  for (std::size_t i = 0; i < FrameStats::kKept; ++i) stats.add(1.0);
  for (std::size_t i = 0; i < FrameStats::kKept; ++i) stats.add(i % 2 ? 0.002 : 0.004);
  EXPECT_EQ(stats.count(), 2 * FrameStats::kKept);
  EXPECT_GE(stats.medianSeconds(), 0.002);
  EXPECT_LE(stats.medianSeconds(), 0.004);
  EXPECT_EQ(stats.percentileSeconds(1.0), 0.004);
}

}  // namespace
}  // namespace tw
