#pragma once

namespace engine {

/// Holds a frame loop to its frame rate without spinning: a positive target is kept on average
/// exactly (each frame is due one period after the previous one was due); -1 leaves the pace to
/// the display's vsync while the swap really waits for it, and sleeps to the display's refresh
/// rate once frames show that it does not (no swap control, a driver or window that ignores it).
/// A frame that comes late starts the schedule again from itself, so slow frames are never
/// followed by a burst of short ones.
///
///   FramePacer pacer(clock);
///   pacer.SetDisplay(refreshHz, swapIntervalAccepted);
///   for (;;) { dt = pacer.BeginFrame(Application::TargetFrameRate()); ...; swap(); }
class FramePacer {
 public:
  /// Where the pacer reads the time and waits; the platform layer has the real one.
  class Clock {
   public:
    virtual ~Clock() = default;
    /// Seconds from a fixed origin; never goes back.
    virtual double Now() = 0;
    /// Gives the processor away for about `seconds` (may wake later, not earlier).
    virtual void Sleep(double seconds) = 0;
    /// Gives the rest of the time slice away, for the last moments of a wait.
    virtual void Yield() = 0;
  };
  /// A sleep ends this long before a frame is due and the rest is waited by yielding, because an
  /// operating system's sleep may overrun by a fraction of a millisecond.
  static constexpr double kSpinSeconds = 0.001;
  /// A frame later than its due time by at most this keeps the schedule (the wake-up's own
  /// overrun must not slow the average rate); later, the schedule starts again from the frame.
  static constexpr double kLateSeconds = 0.002;
  /// Frames judged at a time for whether vsync holds them to the display's refresh.
  static constexpr int kVsyncWindowFrames = 16;

  explicit FramePacer(Clock& clock) : clock_(clock) {}

  /// The display's refresh rate in Hz (0 or less when unknown: 60 is assumed) and whether the
  /// swap was asked to wait for it (the driver accepted a swap interval of 1). Starts judging
  /// vsync afresh.
  void SetDisplay(double refreshHz, bool vsync);
  /// The next frame is a first one again: it does not wait and reports no time passed (a new
  /// engine attached, a run resumed after a pause of the loop).
  void Restart() { started_ = false; }
  /// Waits until the next frame is due under `targetFps` (-1: the display's pace) and returns
  /// the seconds since the previous frame began (0 for the first).
  double BeginFrame(int targetFps);

  /// The display's refresh period in seconds.
  double DisplayPeriod() const { return 1.0 / refreshHz_; }
  /// True when the display's pace is held by sleeping: no vsync was asked, or frames came
  /// faster than the refresh allows.
  bool SleepsToDisplay() const { return !vsync_ || vsyncIgnored_; }
  /// The seconds between frames that the pacer waits for under `targetFps`; 0 when vsync does it.
  double Period(int targetFps) const;
  /// The seconds the last BeginFrame waited.
  double LastWait() const { return lastWait_; }

 private:
  void JudgeVsync(double now);

  Clock& clock_;
  double refreshHz_ = 60;
  bool vsync_ = false;
  bool vsyncIgnored_ = false;
  bool started_ = false;
  double due_ = 0;    // when the last frame was due (or began, when it came late)
  double begun_ = 0;  // when the last frame really began
  double lastWait_ = 0;
  double windowStart_ = 0;  // start of the frames being judged for vsync
  int windowFrames_ = -1;   // frames judged so far; -1: the window starts at the next frame
};

}  // namespace engine
