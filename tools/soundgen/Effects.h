#pragma once

#include "Dsp.h"

namespace crumple::soundgen {

/// One second of engine at a middle speed: 100 firing pulses and their buzz. Every partial
/// fits the second a whole number of times, so it loops without a seam when pitched.
Buffer EngineLoop();
/// A starter motor cranking and the engine catching.
Buffer EngineStart();
/// A crash: a burst of noise, a low thump and a few bent-metal partials; `variant` 0 to 2.
Buffer Impact(int variant);
Buffer GlassBreak();
Buffer MineBoom();
/// A looping electric crackle for the stun beam.
Buffer BeamCrackle();
/// A short bright two-note chime.
Buffer CoinChime();
/// One beep of the start countdown; `go` is the higher, longer one that lets the cars go.
Buffer CountdownBeep(bool go);
/// A soft tick for a pressed interface button.
Buffer ButtonPress();
/// A dry, dull click: a control pressed with nothing to use.
Buffer EmptyClick();
/// Under the logo: an engine revving up into a crash, and a bright chord ringing out of it.
Buffer LogoSting();

}  // namespace crumple::soundgen
