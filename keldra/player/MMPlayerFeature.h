// The feature word a caller gives the media player: which menu items and bottom-row controls
// the dialog keeps. Exit, Help, the DVD Options menu and Play DVD or VCD are always kept.
#pragma once

enum MMPlayerFeature : unsigned long
{
    MMPlayerFeatureZoom = 0x1,
    MMPlayerFeatureRate = 0x2,
    MMPlayerFeatureBalance = 0x4,
    MMPlayerFeatureOpenFile = 0x8,
    MMPlayerFeatureOpenURL = 0x10,
    MMPlayerFeatureClose = 0x20,
    MMPlayerFeatureDVPlaybackSize = 0x40,
    MMPlayerFeatureFullScreen = 0x80,
    MMPlayerFeatureFitPlayerToVideo = 0x100,
    MMPlayerFeatureFitVideoToPlayer = 0x200,
    MMPlayerFeatureAudioEffects = 0x400,
    MMPlayerFeatureVideoEffects = 0x800,
    MMPlayerFeatureCloseCaptioning = 0x1000,
    MMPlayerFeatureAudioDecompressor = 0x2000,
    MMPlayerFeatureVideoDecompressor = 0x4000,
    MMPlayerFeatureMPEGSplitter = 0x8000,
    MMPlayerFeatureAudioRenderer = 0x100000,
    MMPlayerFeatureMIDIRenderer = 0x200000,
};
