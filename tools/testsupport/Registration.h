// What a test registers with something that outlives its checks (an observer on the test's stack
// added to a model or window, the program's hot keys, a hook, an entry put in another's place) is
// undone by a Registration: when the holder goes, however the case ends (an ASSERT returns from
// the function early), or at End() where the case undoes it on purpose. Nothing of a failed case
// stays known to what the next cases use, so the failure is reported and the program runs on.
#pragma once

#include <functional>
#include <utility>

class Registration
{
public:
    Registration() = default;
    // Holds the undo of a registration just made.
    explicit Registration(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~Registration() { End(); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    Registration(Registration&& other) noexcept : m_undo(std::move(other.m_undo)) { other.m_undo = nullptr; }
    // Undoes what this holder held, then takes the other's.
    Registration& operator=(Registration&& other) noexcept
    {
        if (this != &other)
        {
            End();
            m_undo = std::move(other.m_undo);
            other.m_undo = nullptr;
        }
        return *this;
    }

    // Undoes it now, once; afterwards the holder holds nothing.
    void End()
    {
        std::function<void()> undo;
        undo.swap(m_undo);
        if (undo)
            undo();
    }

private:
    std::function<void()> m_undo;
};

// Adds the observer to the subject (anything with AddObserver and RemoveObserver: a model, the
// hot-key window, the application object) and removes it when the holder goes. The subject must
// outlive the holder: declare the holder after it.
template <typename Subject, typename Observer>
Registration Observe(Subject& subject, Observer* observer)
{
    subject.AddObserver(observer);
    return Registration([&subject, observer] { subject.RemoveObserver(observer); });
}
