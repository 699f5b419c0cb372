// The capture control's states the replacer tells apart: a narration runs (capturing) or is
// paused.
#pragma once

const long kReplacerCapturing = 4;
const long kReplacerCapturePaused = 5;
