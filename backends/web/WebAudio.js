// The page's side of WebAudioDevice: one AudioContext, clips as AudioBuffers and voices as
// buffer sources through their own gain, each named by a number the device keeps.
//
// Browsers start a page's audio suspended until the player touches it: the first pointerdown,
// touchend or keydown (caught on the window before the game sees it) resumes the context, and
// the listeners go once it runs. While the page is hidden the context is suspended, so nothing
// sounds and the context's clock (and every voice with it) stands still; shown again it resumes.
mergeInto(LibraryManager.library, {
  $GhAudio: {
    ctx: null,
    buffers: null,  // handle -> AudioBuffer
    voices: null,   // handle -> {source, gain}
    next: 1,
    touched: false,  // a gesture has asked the context to run
    armed: false,
    gestures: ["pointerdown", "touchend", "keydown"],
    onGesture: function (e) {
      if (!e.isTrusted) return;  // only the player's own input may start sound
      GhAudio.touched = true;
      GhAudio.ctx.resume();
    },
    // Brings the context to what the page wants: running while shown and touched at least once,
    // suspended while hidden; until it runs, a gesture is listened for.
    sync: function () {
      const ctx = GhAudio.ctx;
      if (!ctx || ctx.state === "closed") return;
      const shown = document.visibilityState !== "hidden";
      if (!shown) {
        if (ctx.state === "running") ctx.suspend();
      } else if (ctx.state !== "running" && GhAudio.touched) {
        ctx.resume();
      }
      GhAudio.arm(shown && ctx.state !== "running");
    },
    arm: function (on) {
      if (on === GhAudio.armed) return;
      GhAudio.armed = on;
      for (const type of GhAudio.gestures) {
        if (on) window.addEventListener(type, GhAudio.onGesture, true);
        else window.removeEventListener(type, GhAudio.onGesture, true);
      }
    },
    add: function (map, value) {
      const handle = GhAudio.next++;
      map.set(handle, value);
      return handle;
    },
  },

  gh_audio_open__deps: ["$GhAudio"],
  gh_audio_open: function () {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      GhAudio.ctx = new Context();
    } catch (e) {
      return 0;
    }
    // Made here: the library's objects are written out as plain literals when the page is built.
    GhAudio.buffers = new Map();
    GhAudio.voices = new Map();
    GhAudio.ctx.onstatechange = GhAudio.sync;
    document.addEventListener("visibilitychange", GhAudio.sync);
    GhAudio.sync();
    return 1;
  },

  gh_audio_close__deps: ["$GhAudio"],
  gh_audio_close: function () {
    if (!GhAudio.ctx) return;
    document.removeEventListener("visibilitychange", GhAudio.sync);
    GhAudio.arm(false);
    GhAudio.ctx.onstatechange = null;
    GhAudio.ctx.close();
    GhAudio.ctx = null;
    GhAudio.buffers = GhAudio.voices = null;
  },

  gh_audio_touched__deps: ["$GhAudio"],
  gh_audio_touched: function () { return GhAudio.touched ? 1 : 0; },

  gh_audio_now__deps: ["$GhAudio"],
  gh_audio_now: function () { return GhAudio.ctx.currentTime; },

  // 16-bit interleaved PCM at `samples` to a buffer of `channels` float channels; 0 with the
  // browser's reason in `error` (`errorSize` bytes) when it refuses (a rate it cannot play).
  gh_audio_upload__deps: ["$GhAudio"],
  gh_audio_upload: function (samples, channels, frames, rate, error, errorSize) {
    let buffer;
    try {
      buffer = GhAudio.ctx.createBuffer(channels, frames, rate);
    } catch (e) {
      stringToUTF8(String(e.message || e), error, errorSize);
      return 0;
    }
    const first = samples >> 1;
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0, at = first + c; i < frames; ++i, at += channels) out[i] = HEAP16[at] / 32768;
    }
    return GhAudio.add(GhAudio.buffers, buffer);
  },

  gh_audio_free_buffer__deps: ["$GhAudio"],
  gh_audio_free_buffer: function (buffer) { GhAudio.buffers.delete(buffer); },

  // Starts `buffer` `offset` seconds in, now (or when the context next runs).
  gh_audio_start__deps: ["$GhAudio"],
  gh_audio_start: function (buffer, offset, loop, volume) {
    const ctx = GhAudio.ctx;
    const source = ctx.createBufferSource();
    source.buffer = GhAudio.buffers.get(buffer);
    source.loop = !!loop;
    const gain = ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(ctx.destination);
    source.start(0, offset);
    return GhAudio.add(GhAudio.voices, {source: source, gain: gain});
  },

  gh_audio_stop__deps: ["$GhAudio"],
  gh_audio_stop: function (voice) {
    const v = GhAudio.voices.get(voice);
    if (!v) return;
    GhAudio.voices.delete(voice);
    v.source.stop();
    v.gain.disconnect();
  },

  gh_audio_set_volume__deps: ["$GhAudio"],
  gh_audio_set_volume: function (voice, volume) {
    const v = GhAudio.voices.get(voice);
    if (v) v.gain.gain.value = volume;
  },
});
