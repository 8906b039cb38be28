#pragma once

#include "ZrControlsExport.h"

#include <memory>

class QWidget;

// A mix-in holding the widget to use as parent of the modal windows a view opens. Copies share
// one record, so a later set on either is seen by both. A widget that Qt also owns (through a
// parent) needs a shared pointer with a deleter that does not delete it.
class ZRCONTROLS_EXPORT ZrCustomParentForModalChilds
{
public:
    ZrCustomParentForModalChilds();
    ZrCustomParentForModalChilds(const ZrCustomParentForModalChilds &other);
    ZrCustomParentForModalChilds &operator=(const ZrCustomParentForModalChilds &) = delete;
    virtual ~ZrCustomParentForModalChilds();

    void setCustomParentForModalChilds(const std::shared_ptr<QWidget> &parent);
    // Null when none is set or the widget has been destroyed.
    QWidget *customParentForModalChilds() const;

private:
    struct Record;
    std::shared_ptr<Record> m_record;
};
