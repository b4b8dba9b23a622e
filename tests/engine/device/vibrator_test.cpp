// The recording vibrator: what it records, when, and what a device without a motor does.
#include <gtest/gtest.h>

#include "ad_recorder.h"
#include "engine/device/recording_vibrator.h"
#include "engine/platform/log.h"

namespace tw::testing {
namespace {

// Checks what the recording vibrator stores and logs for each call. Tests vibrate through the
// device's interface and read the result from recorder, which is the same object seen as its
// concrete type. Stepping the world between calls moves the unscaled clock that each record is
// stamped with.
class Vibration : public ::testing::Test {
 protected:
  World world;
  DeviceServices& device = DeviceServices::of(world);
  RecordingVibrator& recorder = *device.as<RecordingVibrator>();
};

TEST_F(Vibration, eachVibrationIsRecordedWithItsLengthAndTheUnscaledTimeOfItsFrame) {
  world.setTimeScale(0);
  runFor(world, 0.5);
  const double first = world.time().unscaledTime;
  device.vibrator()->vibrate(20);
  runFor(world, 0.25);
  const double second = world.time().unscaledTime;
  device.vibrator()->vibrate(35);
  ASSERT_EQ(recorder.count(), 2u);
  // Exact equality holds because no frame runs between reading the clock and vibrating.
  EXPECT_DOUBLE_EQ(recorder.vibrations()[0].unscaledTime, first);
  EXPECT_EQ(recorder.vibrations()[0].milliseconds, 20);
  EXPECT_DOUBLE_EQ(recorder.vibrations()[1].unscaledTime, second);
  EXPECT_EQ(recorder.vibrations()[1].milliseconds, 35);
  EXPECT_GT(second, first) << "paused game time must not freeze the recorded clock";
  recorder.clear();
  EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(Vibration, aDeviceWithoutAMotorNeverVibrates) {
  EXPECT_TRUE(device.vibrator()->hasVibrator());
  recorder.setHasVibrator(false);
  EXPECT_FALSE(device.vibrator()->hasVibrator());
  device.vibrator()->vibrate(20);
  EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(Vibration, aLengthOfZeroOrLessIsNoVibration) {
  for (int ms : {0, -5}) device.vibrator()->vibrate(ms);
  EXPECT_EQ(recorder.count(), 0u);
  // One millisecond is the shortest length that counts, which places the limit between 0 and 1.
  device.vibrator()->vibrate(1);
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(Vibration, theDeveloperLogHearsOfVibrationsOnlyWhenAsked) {
  LogCapture log;
  device.vibrator()->vibrate(20);
  EXPECT_EQ(log.text(), "");
  recorder.setLogging(true);
  device.vibrator()->vibrate(20);
  EXPECT_EQ(log.text(), "info: vibrate 20 ms\n");
  recorder.setHasVibrator(false);
  device.vibrator()->vibrate(20);
  // The captured text accumulates, so an unchanged single line proves that the last call logged
  // nothing. The first call, made before logging was on, is not logged afterwards either.
  EXPECT_EQ(log.text(), "info: vibrate 20 ms\n") << "no motor, no vibration, no line";
}

}  // namespace
}  // namespace tw::testing
