#pragma once
// The popup in which the user chooses the function of one scroll wheel: one list of the wheel
// functions; VXScrollWheelSettingController stores a choice with the keys for both directions.
// Widgets (by object name): "optionView", "topViewActionName".
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/settings/VXMouseOptionCV.h"

#include <QHash>
#include <QPointF>

#include <memory>

class VXMouseKeyModel;
class VXScrollWheelSettingController;
class VXSettingTopView;
class VXTableView;

class VXScrollWheelSettingViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QPointF positioning READ positioning WRITE setPositioning)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QPointF, positioning, setPositioning)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXScrollWheelSettingViewModel> keyModel(const std::shared_ptr<VXMouseKeyModel> &keyModel,
                                                                  QPointF positioning, const QString &eventName);
    std::shared_ptr<VXMouseKeyModel> keyModel() const { return m_keyModel; }
    void setKeyModel(const std::shared_ptr<VXMouseKeyModel> &entry) { m_keyModel = entry; }

private:
    std::shared_ptr<VXMouseKeyModel> m_keyModel;
};

class VXScrollWheelSettingView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    static constexpr int kViewWidth = 260;
    static constexpr int kViewHeight = 290;

    explicit VXScrollWheelSettingView(QWidget *parent = nullptr);
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QPointF popUpPositioning() const override;
    QSizeF viewSize() const override { return QSizeF(kViewWidth, kViewHeight); }

    void setupDataSource(const std::shared_ptr<VXMouseKeyModel> &entry);
    void setupOptionView();

    // What the popup does with the entry (made once the popup is in its host).
    VXScrollWheelSettingController *controller();

    QSharedPointer<VXScrollWheelSettingViewModel> model;
    std::shared_ptr<VXMouseKeyModel> keyModel;
    QList<QSharedPointer<VXMouseOptionCVModel>> optionsArr;
    QHash<QString, QSharedPointer<VXMouseOptionCVModel>> optionsDic;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void optionSelected(const QSharedPointer<VXMouseOptionCVModel> &option);

    VXTableView *optionView = nullptr;
    VXSettingTopView *topView = nullptr;
    VXScrollWheelSettingController *m_controller = nullptr;
};
