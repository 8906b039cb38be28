#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QString>

class ZrAction;
class ZrLineEditFrame;

// A path input: a line edit frame with a button that opens the file or directory dialog, an
// optional check that the path exists, and pathChanged once the user pauses typing or picks a
// path in the dialog.
class ZRCONTROLS_EXPORT ZrFileOrDirectoryEdit : public ZrWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString filter READ filter WRITE setFilter)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool validating READ validating WRITE setValidating)

public:
    enum ZrMode { OpenFile = 0, SaveFile = 1, Directory = 2 };
    Q_ENUM(ZrMode)

    ZrFileOrDirectoryEdit(ZrMode mode, QWidget *parent);
    ~ZrFileOrDirectoryEdit() override;

    ZrMode mode() const;
    QString caption() const;
    bool setCaption(const QString &caption);
    QString filter() const;
    bool setFilter(const QString &filter);
    QString path() const;
    bool setPath(const QString &path);
    // Sets the path without a later delayed announcement; pathChanged only when emitSignal.
    bool setPathC(const QString &path, bool emitSignal);
    // Save edits cannot validate.
    bool setValidating(bool on);
    bool validating() const;

signals:
    void pathChanged();

private slots:
    void choosePath();

private:
    const ZrMode m_mode;
    QString m_caption;
    QString m_filter;
    ZrAction *m_selectAction = nullptr;
    ZrLineEditFrame *m_frame = nullptr;
};
