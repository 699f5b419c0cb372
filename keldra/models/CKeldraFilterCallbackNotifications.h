// What the screen capture filter reports about the captured window, as the filter callback
// passes it on. Called on the filter's streaming thread: an implementation only reads settings
// and posts, and throws nothing.
#pragma once

class CKeldraFilterCallbackNotifications
{
public:
    virtual void OnSourceWindowClosed() = 0;
    virtual void OnSourceWindowMinimized() = 0;

protected:
    ~CKeldraFilterCallbackNotifications() = default;
};
