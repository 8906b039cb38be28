#pragma once

#include "ZrBaseExport.h"
#include "ZrGroupBox.h"
#include "ZrTimeMode.h"

#include <QDateTime>
#include <QList>
#include <QPair>

class QSpacerItem;
class ZrAbstractGridFilter;
class ZrIntegerTimeFrameEdit;
class ZrTimeFrameEdit;

// A group box of filter widgets; concrete areas move values between their widgets and a grid
// filter in load and save, the base passes these calls on to the areas nested directly in it.
class ZRBASE_EXPORT ZrFilterEditorArea : public ZrGroupBox
{
    Q_OBJECT

public:
    explicit ZrFilterEditorArea(QWidget *parent = nullptr);
    ~ZrFilterEditorArea() override;

    void retranslateUi() override;
    virtual void save(ZrAbstractGridFilter *filter) const;
    virtual void load(const ZrAbstractGridFilter *filter);
    // Keeps the widgets packed at the top, above the spacer.
    virtual void addWidget(QWidget *widget);

protected:
    QSpacerItem *spacerItem() const { return m_spacer; }
    // A negative bound clears the edit.
    void laodIntFrame(QPair<int, int> range, ZrIntegerTimeFrameEdit *edit, ZrTimeMode mode);
    void loadTimeFrameData(const QPair<QDateTime, QDateTime> &range, ZrTimeFrameEdit *edit);

private:
    QList<ZrFilterEditorArea *> findDirectChilds() const;

    QSpacerItem *m_spacer;
};
