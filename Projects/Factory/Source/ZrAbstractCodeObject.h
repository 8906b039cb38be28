#pragma once

#include "ZrFactoryExport.h"

#include <QObject>

// A bare QObject with a meta-object of its own, for code outside the library to derive from.
class ZRFACTORY_EXPORT ZrAbstractCodeObject : public QObject
{
    Q_OBJECT

public:
    ZrAbstractCodeObject();
    ~ZrAbstractCodeObject() override;
};
