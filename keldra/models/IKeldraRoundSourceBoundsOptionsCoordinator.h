// Asked by StartCapture when the capture area is not a multiple of 4. Answers 0 to round it
// down for this recording, anything else to give up.
#pragma once

class IKeldraRoundSourceBoundsOptionsCoordinator
{
public:
    enum Answer
    {
        Round = 0,
        Decline = 1
    };

    virtual int ConfirmRoundSourceBounds() = 0;

protected:
    ~IKeldraRoundSourceBoundsOptionsCoordinator() = default;
};
