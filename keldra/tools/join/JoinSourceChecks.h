// The checks the Join command runs over its recordings before the copy: what each recording
// holds, whether all of them agree in frame size and stream formats, and from that how each
// stream of the destination is written (JoinParams).
#pragma once

#include <functional>
#include <vector>

#include "CString.h"
#include "CStringArray.h"
#include "FileProbe.h"
#include "JoinParams.h"

// Reads what probe.wanted asks for from the file through the toolkit's media information object
// (Windows trees only);
// a later stream of a kind overwrites an earlier one. CVxHRFailedException for a failed call
// (a file that cannot be read), CVxNoInterfaceException when the object cannot be created.
void ProbeFile(const CString& path, FileProbe& probe);

// How the checks reach a recording: ProbeFile, or a test's scripted answers.
typedef std::function<void(const CString& path, FileProbe& probe)> JoinProbeFunction;

// A sound format block a stream can be written in: a WAVEFORMATEX holding exactly the extra bytes it
// names, with channels, a rate, a byte rate and a block; PCM of whole bytes per sample (8 to 32
// bits) whose block is one sample of every channel.
bool IsUsableSoundFormat(const std::vector<unsigned char>& format);

// Whether two format blocks hold sound of one kind. For PCM in both that is the sound itself (tag,
// channels, rate, block and bits), whatever extra bytes either block carries; for any other codec,
// whose extra bytes set it up, the whole block.
bool IsSameSound(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

// The sound of every source goes into one stream of the first source's format: a source whose
// sound is not a usable format, or not the same sound as the first source's (IsSameSound), is
// refused with the join failure text (CVxException) before anything is written. A source without
// sound, or one the probe cannot read, is left to the run.
void CheckSoundFormats(const CStringArray& files, const JoinProbeFunction& probe);

// Frame sizes first: when either lacks its size or the sizes differ, all three answers are 0.
// Otherwise video (audio) is whether both types agree in major type and subtype, compared with
// case; an answer whose type either probe lacks is left as it was.
void CompareProbes(const FileProbe& a, const FileProbe& b, int* sizeSame, int* videoSame, int* audioSame);

// Probes every file and compares each with the first; a null output is not asked for. With fewer
// than two files nothing is written. Stops early once every answer is FALSE.
void CheckSources(const CStringArray& files, const JoinProbeFunction& probe, int* sizeSame, int* videoSame,
                  int* audioSame);

// Decides resize and the kept streams of params from its sources: a stream is kept only when no
// compressor is chosen for it and every recording carries it in the same format; recordings of
// different frame sizes are scaled to the first one's size. A failure of a probe is no failure of
// the join: the decision then falls back to decoding without resizing.
void DecideJoinStreams(JoinParams& params, const CString& videoCompressor, const CString& audioCompressor,
                       const JoinProbeFunction& probe);
