// A view of one model: it observes the model through the model's subject
// (which Model must have as its first base) and holds a plain pointer to it;
// the model's owner keeps the model alive while the view is attached. The
// view's reference count does not count, so attaching does not own it.
#pragma once

#include "CNoRefCountImpl.h"
#include "CVxException.h"
#include "FoundationGuids.h"
#include "IVxView.h"

template <class Model>
class CVxView : public stingray::foundation::CNoRefCountImpl<IVxView<Model>>
{
public:
    CVxView() = default;
    CVxView(const CVxView&) = delete;
    CVxView& operator=(const CVxView&) = delete;

    ~CVxView() override
    {
        if (m_model)
        {
            try
            {
                Subject(m_model)->RemoveObserver(this);
            }
            catch (...)
            {
                // A destructor has nobody to tell.
            }
        }
    }

    bool QueryGuid(REFGUID guid, void** object) override
    {
        bool match = guid == stingray::foundation::IID_IObserver;
        if (object)
            *object = match ? static_cast<CVxObserverDispatcher*>(this) : nullptr;
        return match;
    }

    // Detaches from the current model, attaches to the new one (when not
    // null) and calls OnModelChanged; the same model is detached and attached
    // again, so the view is listed once.
    void SetModel(Model* model) override
    {
        if (m_model)
            Subject(m_model)->RemoveObserver(this);
        m_model = model;
        if (m_model)
            Subject(m_model)->AddObserver(this);
        this->OnModelChanged();
    }

    // Throws CVxException with an empty text when no model is attached.
    Model* GetModel() const override
    {
        if (!m_model)
            throw CVxException("");
        return m_model;
    }

    BOOL HasModel() const override { return m_model != nullptr; }
    void OnModelChanged() override {}

private:
    static stingray::foundation::ISubject* Subject(Model* model) { return model; }

    Model* m_model = nullptr;
};
