// A numbered choice held by one of the source model's sub-models (the stream model's capture
// mode and master stream, the screen capture model's window and cursor options): the sub-model
// fills the list, reads the value and writes it, through the operations each proxy names. The
// sub-model is taken from the source model for each call and released after it.
#pragma once

#include "CKeldraOptionsProxy.h"
#include "CKeldraSourceModel.h"

template <class SubModel>
class CKeldraSubModelOptionsProxy : public CKeldraOptionsProxy<long>
{
public:
    struct Operations
    {
        RefPtr<SubModel> (CKeldraSourceModel::*subModel)() const;
        void (SubModel::*fill)(IVxEnumeration<long>& choices);
        int (SubModel::*get)() const;
        void (SubModel::*set)(int value);
    };

    void Select(int index) final
    {
        const long value = GetEnumeration().GetValue(index);
        RefPtr<SubModel> model = Take();
        ((*model).*m_operations.set)(static_cast<int>(value));
    }
    int GetSelected() final
    {
        return SelectedIndex([this] {
            RefPtr<SubModel> model = Take();
            return static_cast<long>(((*model).*m_operations.get)());
        });
    }
    void Refresh() final
    {
        RefPtr<SubModel> model = Take();
        ((*model).*m_operations.fill)(GetEnumeration());
    }

protected:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    CKeldraSubModelOptionsProxy(CKeldraSourceModel* pModel, const Operations& operations)
        : CKeldraOptionsProxy<long>(pModel), m_operations(operations)
    {
        Refresh();
    }

private:
    RefPtr<SubModel> Take() const { return (Model().*m_operations.subModel)(); }

    Operations m_operations;
};
