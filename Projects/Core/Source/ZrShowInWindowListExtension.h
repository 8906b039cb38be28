#pragma once

#include "ZrCoreExport.h"
#include "ZrWindowType.h"

#include <QObject>

class QWidget;

// Marks its parent widget, with a window type, as a window to list. Only a direct child marks
// a widget; it filters nothing.
class ZRCORE_EXPORT ZrShowInWindowListExtension : public QObject
{
    Q_OBJECT
public:
    ZrShowInWindowListExtension(QWidget *widget, ZrWindowType type);
    ~ZrShowInWindowListExtension() override;

    ZrWindowType getWindowType() const;

private:
    ZrWindowType m_type;
};
