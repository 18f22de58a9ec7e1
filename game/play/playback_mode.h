// A recorded attempt being watched: the gameplay scene runs as the recording drives it.
// While `watching`, nothing the player earned may change and no ad shows (the store the
// world writes to is a copy, set aside when the watching ends). A "Watch replay" button
// sets `requested`; the loop that steps the world starts the watching between frames.
#pragma once

namespace playback {

inline bool watching = false;
inline bool requested = false;

}  // namespace playback
