#pragma once
// A single-line entry of the account forms without a frame (the form's split-line row beneath
// it draws the line): it shows the model's "defaultValue" with its "placeholder" and writes
// every change back into "defaultValue". The plain and the password entry differ only in how
// the text is echoed.
#include "ui/kit/table/VXTableCellView.h"

#include <QLineEdit>

class VXPopUpTF;

class VXPopUpEntryCV : public VXTableCellView
{
    Q_OBJECT
public:
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 36; }
    VXPopUpTF *inputTf = nullptr;

protected:
    explicit VXPopUpEntryCV(QLineEdit::EchoMode echoMode, QWidget *parent = nullptr);
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit::EchoMode m_echoMode;
    QSharedPointer<QObject> m_model;
};
