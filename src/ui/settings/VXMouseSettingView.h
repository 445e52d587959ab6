#pragma once
// The popup in which the user chooses the function of one button: the list of functions on
// the left and, for functions with details (an address, a file, a folder, the screenshot mode,
// the kind of click, a shortcut), a second panel on the right that the popup widens to show.
// There is no confirm or cancel step: VXMouseSettingController stores every choice and edit.
// Widgets (by object name): "optionView", "multipleView", "splitline", "topViewActionName".
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/settings/VXMouseOptionCV.h"

#include <QHash>
#include <QPointF>
#include <QPointer>

#include <memory>

class VXCenterTitleCVModel;
class VXFlippedView;
class VXMouseKeyModel;
class VXMouseSettingController;
class VXNormalAnimation;
class VXSettingTopView;
class VXTableView;
class VXShortcutFieldCVModel;
class VXTextFieldCVModel;

class VXMouseSettingViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(quint16 mouseType READ mouseType WRITE setMouseType)
    Q_PROPERTY(QPointF originalP READ originalP WRITE setOriginalP)
    Q_PROPERTY(QPointF destinationP READ destinationP WRITE setDestinationP)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(quint16, mouseType, setMouseType)
    VX_MODEL_FIELD(QPointF, originalP, setOriginalP)
    VX_MODEL_FIELD(QPointF, destinationP, setDestinationP)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXMouseSettingViewModel> keyModel(const std::shared_ptr<VXMouseKeyModel> &keyModel,
                                                            quint16 mouseType, QPointF originalP,
                                                            QPointF destinationP, const QString &eventName);
    // The stored entry being edited.
    std::shared_ptr<VXMouseKeyModel> keyModel() const { return m_keyModel; }
    void setKeyModel(const std::shared_ptr<VXMouseKeyModel> &entry) { m_keyModel = entry; }

private:
    std::shared_ptr<VXMouseKeyModel> m_keyModel;
};

class VXMouseSettingView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 310;
    static constexpr int kExpandedWidth = 580;
    static constexpr int kViewHeight = 464;
    static constexpr double kTransformDuration = 0.2;

    explicit VXMouseSettingView(QWidget *parent = nullptr);
    ~VXMouseSettingView() override;

    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QPointF popUpPositioning() const override { return m_origin; }
    QSizeF viewSize() const override { return QSizeF(m_width, kViewHeight); }
    // The keyboard starts on the row of the current function.
    QWidget *initialFocus() const override;

    void setupDataSource();
    void setupOptionView();
    void setupMultipleView();
    void setupSplitline();
    // Makes the rows the details panel's and shows them.
    void modifyMultipleViewDataSource(const QList<QSharedPointer<QObject>> &rows);
    // Widens the popup to show the details panel, or narrows it, at once or over 0.2 s.
    void transformViewSize(bool expanded, bool animation);

    // Whether the popup is still widening or narrowing.
    bool isTransforming() const;
    // What the popup does with the entry (made once the popup is in its host).
    VXMouseSettingController *controller();

    QSharedPointer<VXMouseSettingViewModel> model;
    std::shared_ptr<VXMouseKeyModel> keyModel;
    QList<QSharedPointer<VXMouseOptionCVModel>> optionsArr;
    QHash<QString, QSharedPointer<VXMouseOptionCVModel>> optionsDic;
    QSharedPointer<VXTextFieldCVModel> openUrlModel;
    QSharedPointer<VXShortcutFieldCVModel> keyCombinationCVModel;
    QSharedPointer<VXTextFieldCVModel> openFileModel;
    QSharedPointer<VXTextFieldCVModel> openFolderModel;
    QList<QSharedPointer<VXCenterTitleCVModel>> mouseChickModels;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void listenToMultipleView();

    void optionSelected(const QSharedPointer<VXMouseOptionCVModel> &option);
    void screenCaptureSelected(const QSharedPointer<VXCenterTitleCVModel> &row);
    void mouseChickSelected(const QSharedPointer<VXCenterTitleCVModel> &row);
    void openButtonChosen(bool isOpenFile);
    void combinationRecorded(const QString &text);
    void sendChange();

    void setFrameNow(qreal x, qreal width);

    VXTableView *optionView = nullptr;
    VXTableView *multipleView = nullptr;
    VXFlippedView *splitline = nullptr;
    VXSettingTopView *topView = nullptr;
    QPointer<VXNormalAnimation> lastAnim;
    VXMouseSettingController *m_controller = nullptr;
    QPointF m_origin;
    qreal m_width = kCollapsedWidth;
};
