#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QObject>

#include <functional>

class ZrHeaderSelectionComboBox;

// Follows a header combo box and passes on an int attribute from the header data of the chosen
// column, or of every listed column for "All".
class ZRCONTROLS_EXPORT ZrHeaderSelectionComboBoxAttributesChangedExtension : public QObject
{
    Q_OBJECT

public:
    using Forward = std::function<void(const QList<int> &)>;

    ZrHeaderSelectionComboBoxAttributesChangedExtension(int role, ZrHeaderSelectionComboBox *comboBox,
                                                        Forward forward, QObject *parent);
    ZrHeaderSelectionComboBoxAttributesChangedExtension(int role, ZrHeaderSelectionComboBox *comboBox,
                                                        QObject *parent);

signals:
    void attributesChanged(QList<int> attributes);

public slots:
    void initalitzeAttributes();

private slots:
    void gatherAttributesAndForward(int keyColumn = -1);

private:
    int m_attributeRole;
    ZrHeaderSelectionComboBox *m_comboBox;
    Forward m_forward;
};
