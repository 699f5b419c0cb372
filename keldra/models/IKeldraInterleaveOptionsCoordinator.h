// Asked by StartCapture when the format page switched the recording to full interleaving.
// Answers 2 to give up, anything else to start.
#pragma once

class IKeldraInterleaveOptionsCoordinator
{
public:
    enum Answer
    {
        Start = 1,
        Decline = 2
    };

    virtual int ConfirmFullInterleave() = 0;

protected:
    ~IKeldraInterleaveOptionsCoordinator() = default;
};
