#pragma once
// The about page: the software's version and the maker's website, over the whole window.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

class QLabel;
class QUrl;
class VXButton;
class VXLogoButton;

class VXAboutViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXAboutViewModel> eventName(const QString &eventName);
};

class VXAboutView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    // The address the website button shows and opens.
    static constexpr const char *kWebsite = "https://www.vexlo.com";

    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(1000, 700); }
    QPointF popUpPositioning() const override { return QPointF(0, 0); }

    // Asks for the website to be opened (websiteRequested).
    void websiteBtnChick();

Q_SIGNALS:
    // The user asked for this address (the website button's title) to be opened.
    void websiteRequested(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    QSharedPointer<VXAboutViewModel> model;
    // Found by these object names from outside.
    QLabel *softwareLabel = nullptr;
    QLabel *versionTitleLabel = nullptr;
    QLabel *websiteLabel = nullptr;
    QLabel *versionLabel = nullptr;
    VXButton *websiteBtn = nullptr;
    VXLogoButton *logoBtn = nullptr;
};
