// The named values of the toolkit's interfaces (VexoraCapture.idl): the states, masks, flags and
// kinds its controls take and answer as plain longs. They are part of the binary interface, so a
// value never changes; callers name them from here instead of repeating the numbers.
#pragma once

// IVexoraCapture::State.
enum VexoraCaptureState
{
    VexoraCaptureNotReady = 0,
    VexoraCaptureStopped = 1,
    VexoraCapturePreviewing = 2,
    VexoraCapturePreparing = 3,
    VexoraCaptureCapturing = 4,
    VexoraCapturePaused = 5
};

// IVexoraCapture::Start, Prepare and CanCaptureInMode modes.
enum VexoraStartMode
{
    VexoraStartContinuous = 0,
    VexoraStartAudioOnly = 3,
    VexoraStartManual = 4,
    VexoraStartTimeDelay = 5,
    VexoraStartManualWithAudio = 7,
    VexoraStartTimeDelayWithAudio = 8
};

// IVexoraCapture::TargetFormat and IVexoraConvert::TargetFormat. The convert control writes ASF for
// either ASF value: a join asks for VexoraTargetJoinAsf, a merge (and the capture control) for
// VexoraTargetAsf.
enum VexoraTargetFormat
{
    VexoraTargetAvi = 0,
    VexoraTargetWav = 2,
    VexoraTargetJoinAsf = 8,
    VexoraTargetAsf = 9
};

// CreationOption of the capture control (its narration set-up takes VexoraCaptureForNarration),
// the convert control (VexoraCreateDefault only) and the play control (whether opening a source
// starts it running).
enum VexoraCreationOption
{
    VexoraCreateDefault = 0,
    VexoraCaptureForNarration = 1,
    VexoraPlayOpenStopped = 0,
    VexoraPlayOpenRunning = 1
};

// Bits of IVexoraCapture::PreviewStreamsMask: each set bit leaves that stream out of the preview.
enum VexoraPreviewStream
{
    VexoraPreviewAllStreams = 0,
    VexoraPreviewWithoutSound = 0x1,
    VexoraPreviewWithoutVideo = 0x2
};

// IVexoraCapture::HasPropertyPage and ShowPropertyPage kinds.
enum VexoraCapturePageKind
{
    VexoraCaptureVideoCompressorPage = 14,
    VexoraCaptureAudioCompressorPage = 15,
    VexoraCaptureSoundDevicePage = 16,
    VexoraCaptureFormatPage = 21
};

// IVexoraCapture::Interleave: full interleaving puts every audio chunk beside its video frame.
enum VexoraInterleave
{
    VexoraDefaultInterleave = 0,
    VexoraFullInterleave = 2
};

// IVexoraConvert::State.
enum VexoraConvertState
{
    VexoraConvertIdle = 0,
    VexoraConvertRunning = 2
};

// Bits of IVexoraConvert::StreamMask.
enum VexoraConvertStream
{
    VexoraConvertAudioStream = 0x1,
    VexoraConvertVideoStream = 0x2
};

// IVexoraConvert::HasPropertyPage and ShowPropertyPage kinds.
enum VexoraConvertPageKind
{
    VexoraConvertVideoCompressorPage = 0,
    VexoraConvertAudioCompressorPage = 1,
    VexoraConvertFormatPage = 2
};

// The processor kinds of the convert control's processor lists, and the first of the
// ProcessorObject kinds of each (256 + i is selected audio processor i, 512 + i video).
enum VexoraProcessorKind
{
    VexoraAudioProcessors = 0,
    VexoraVideoProcessors = 1,
    VexoraFirstAudioProcessorObject = 256,
    VexoraFirstVideoProcessorObject = 512
};

// IVexoraMediaInfo::FormatValue. The object never answers VexoraMediaUnreadable: it is the value a
// caller keeps for a file the object could not read.
enum VexoraMediaFormat
{
    VexoraMediaAviOrWav = 0,
    VexoraMediaUnreadable = 1,
    VexoraMediaAsf = 2
};

// IVexoraPlayControl::State.
enum VexoraPlayState
{
    VexoraPlayNotReady = 0,
    VexoraPlayStopped = 1,
    VexoraPlayPaused = 2,
    VexoraPlayRunning = 3
};

// Bits of IVexoraPlayControl::RenderedStreams and UnrenderedStreams.
enum VexoraPlayStream
{
    VexoraPlayAudioStream = 0x1,
    VexoraPlayVideoStream = 0x2,
    VexoraPlayCaptionStream = 0x4,
    VexoraPlayOtherStream = 0x8
};

// IVexoraPlayControl::HasSeekCapability flags: seeking, and stepping a frame either way.
enum VexoraSeekCapability
{
    VexoraSeekAbsolute = 1,
    VexoraSeekRelative = 2,
    VexoraSeekBoth = 3,
    VexoraStepForward = 4,
    VexoraStepBackward = 8
};

// IVexoraPlayControl::ReplacerSetting: while the audio replacer narrates, the end of the medium
// pauses the play there; while it plays, the end goes back to the start as for any medium.
enum VexoraReplacerSetting
{
    VexoraReplacerNarrating = 22,
    VexoraReplacerPlaying = 23
};

// The range of IVexoraPlayControl::RelativePosition.
enum VexoraRelativePosition
{
    VexoraRelativeStart = 0,
    VexoraRelativeEnd = 10000
};

// IVexoraPlayControl::HasPropertyDialog and ShowPropertyDialog kinds. 256 + i and 512 + i are the
// selected audio and video effect i, in these and in EffectFilter.
enum VexoraPlayDialogKind
{
    VexoraAudioEffectsDialog = 0,
    VexoraVideoEffectsDialog = 1,
    VexoraVideoDecompressorDialog = 5,
    VexoraAudioDecompressorDialog = 6,
    VexoraMpegSplitterDialog = 7,
    VexoraFirstAudioEffect = 256,
    VexoraFirstVideoEffect = 512
};
