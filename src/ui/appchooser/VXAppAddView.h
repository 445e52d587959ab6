#pragma once
// "Add an application…": the installed applications without a mapping of their own, running
// ones first, with a search field. Typing filters the list; the arrow keys move through it from
// the field, Return chooses, Escape closes. Choosing passes the application's record name.
#include "platform/VXAppIdentity.h"
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

#include <QPointer>
#include <QSet>

class QLabel;
class QLineEdit;
class VXAppRowList;

class VXAppAddViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString chooseEvent READ chooseEvent WRITE setChooseEvent)
    Q_PROPERTY(QString closeEvent READ closeEvent WRITE setCloseEvent)
    Q_PROPERTY(bool loaded READ loaded WRITE setLoaded)
    VX_MODEL_FIELD(QString, chooseEvent, setChooseEvent)
    VX_MODEL_FIELD(QString, closeEvent, setCloseEvent)
    VX_MODEL_FIELD(bool, loaded, setLoaded)
public:
    QList<VXAppIdentity> installed;
    QSet<QString> running;
    QSet<QString> mapped;
};

class VXAppAddView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(440, 480); }
    QPointF popUpCenter() const override { return QPointF(500, 350); }

    // The applications the list shows for the search text now.
    const QList<VXAppIdentity> &shown() const { return m_shown; }

    QSharedPointer<VXAppAddViewModel> model;
    QPointer<QLabel> addAppTitle;
    QPointer<QLineEdit> appSearchField;
    QPointer<VXAppRowList> installedAppList;
    QPointer<QLabel> noAppLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter();
    QList<VXAppIdentity> m_shown;
};
