/*
 * Pins down the text that the kit's models give for the log: description() writes one brace block
 * with a tab-indented line for each field, sorted by name, with passwords masked. The first tests
 * check single rules on fragments of that text. DicToStr and VXLogFormat are also given models
 * inside lists and dictionaries and must embed each model's own text unchanged. The last test
 * compares whole texts, so adding, renaming or removing a field of a listed model means changing
 * its row.
 */
#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXHeadlineCV.h"
#include "ui/kit/cells/VXOpenButtonCV.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpDetailCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/cells/VXUserHeaderCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/popup/VXPopUpResultView.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "util/DicToStr.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelDescription, ListsOwnFieldsWithNilForUnsetOnes)
{
    auto m = VXCenterTitleCVModel::isSelected(true, "Show desktop", QString(), "showDesktop");
    const QString d = m->description();
    EXPECT_TRUE(d.startsWith("{\n")) << d.toStdString();
    EXPECT_TRUE(d.endsWith("\n}")) << d.toStdString();
    EXPECT_TRUE(d.contains("\t_title = Show desktop")) << d.toStdString();
    EXPECT_TRUE(d.contains("\t_eventName = nil")) << d.toStdString();
    EXPECT_TRUE(d.contains("\t_isSelected = 1")) << d.toStdString();
    // objectName belongs to QObject and not to the model, so the inherited property must stay out
    // of the text.
    EXPECT_FALSE(d.contains("objectName"));
}

TEST(ModelDescription, PasswordsNeverShow)
{
    // The typed passwords share the s3cret prefix, so one search finds a leak of any of them.
    const QString pwd = VXUserModifyPwdCVModel::oldPwd("s3cret-old", "s3cret-new", "s3cret-new", "kSave")->description();
    const QString secure = VXPopUpSecureTFCVModel::defaultValue("s3cret-pw", "Password")->description();
    for (const QString &d : {pwd, secure}) {
        EXPECT_FALSE(d.contains("s3cret")) << d.toStdString();
    }
    // The other fields must stay readable; without these two checks a description that printed
    // nothing at all would pass.
    EXPECT_TRUE(secure.contains("_placeholder = Password"));
    EXPECT_TRUE(pwd.contains("_eventName = kSave"));
}

// Models reach the log inside lists and dictionaries too (as plain or shared pointers); the
// typed passwords stay masked there, at any depth.
TEST(ModelDescription, PasswordsNeverShowInsideListsAndDictionaries)
{
    const auto secure = VXPopUpSecureTFCVModel::defaultValue("s3cret-pw", "Password");
    const auto pwd = VXUserModifyPwdCVModel::oldPwd("s3cret-old", "s3cret-new", "s3cret-re", "kSave");
    // The same two models in different forms a QVariant can carry. The third is cast to QObject,
    // so the renderer must find the model's real class at run time and not from the variant's
    // type.
    const QVariant asShared[] = {QVariant::fromValue(secure), QVariant::fromValue(pwd),
                                 QVariant::fromValue(secure.staticCast<QObject>())};
    const QVariant asPointer[] = {QVariant::fromValue(static_cast<QObject *>(secure.data())),
                                  QVariant::fromValue(pwd.data())};
    QVariantList models(std::begin(asShared), std::end(asShared));
    models += QVariantList(std::begin(asPointer), std::end(asPointer));
    for (const QVariant &model : models) {
        SCOPED_TRACE(model.typeName());
        // The text of the model alone is the yardstick for the containers below. It must show the
        // mask, or a rendering that dropped the password field would pass the search for s3cret.
        const QString own = DicToStr::describe(model);
        EXPECT_TRUE(own.contains(DicToStr::secretMask())) << own.toStdString();
        const QVariantList list{QStringLiteral("first"), model};
        const QVariantMap dic{{QStringLiteral("cell"), model}};
        // Reaches the model by two paths, through rows, dic and cell and through rows and the
        // second item of list, so masking has to follow both kinds of container downwards.
        const QVariantMap nested{{QStringLiteral("rows"), QVariantList{dic, list}}};
        const QString renderings[] = {
            DicToStr::descriptionWithList(list),
            DicToStr::descriptionWithDic(dic),
            DicToStr::descriptionWithDic(nested),
            VXLogFormat("%@ %@", {list, nested}),
        };
        // The model's text has to appear whole, so a container that indented the lines of a nested
        // model would fail as well.
        for (const QString &text : renderings) {
            EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
            // The model is rendered as itself, not as a type name or a pointer.
            EXPECT_TRUE(text.contains(own)) << text.toStdString();
        }
    }
}

TEST(ModelDescription, ResultAndDetailModelsRenderTheirValues)
{
    const QString r = VXPopUpResultViewModel::isSuccess(false, "Failed")->description();
    EXPECT_TRUE(r.contains("_isSuccess = 0"));
    EXPECT_TRUE(r.contains("_content = Failed"));
    const QString d = VXPopUpDetailCVModel::padding(20, "text", 14, VXColor::appStyle_909090())->description();
    EXPECT_TRUE(d.contains("_padding = 20"));
    EXPECT_TRUE(d.contains("_fontColor = #909090")) << d.toStdString();
}

// Every model of the kit renders exactly its own fields, sorted by name, values as text.
TEST(ModelDescription, EveryKitModelRendersAllItsFields)
{
    // Lines are joined by a comma and a line break, with no comma after the last, and follow field
    // names rather than argument order: isSelected(false, "Back", "kOpt", "kBack") gives
    // _actionKey = kBack, _eventName = kOpt, _isSelected = 0, _title = Back. The mask is six
    // asterisks whatever was typed: the two letters pw and the single letter a both give ******,
    // so the length doesn't show either.
    const std::pair<QSharedPointer<VXModel>, const char *> cases[] = {
        {VXSpaceCVModel::height(40), "{\n\t_height = 40\n}"},
        {VXSplitlineCVModel::padding(30), "{\n\t_padding = 30\n}"},
        {VXHeadlineCVModel::headline("Wheel"), "{\n\t_headline = Wheel\n}"},
        {VXCenterTitleCVModel::isSelected(false, "Back", "kOpt", "kBack"),
         "{\n\t_actionKey = kBack,\n\t_eventName = kOpt,\n\t_isSelected = 0,\n\t_title = Back\n}"},
        {VXTextFieldCVModel::defaultValue("", "Website", "kUrl"),
         "{\n\t_defaultValue = ,\n\t_eventName = kUrl,\n\t_placeholder = Website\n}"},
        {VXOpenButtonCVModel::isOpenFile(true, "kOpen"), "{\n\t_eventName = kOpen,\n\t_isOpenFile = 1\n}"},
        {VXTitleContentTwoBtnViewModel::title("T", "C", "Cancel", "OK", "kL", "kR"),
         "{\n\t_content = C,\n\t_lBtnEvent = kL,\n\t_lBtnName = Cancel,\n\t_rBtnEvent = kR,\n\t_rBtnName = OK,"
         "\n\t_title = T\n}"},
        {VXPopUpTitleCVModel::title("Sign in"), "{\n\t_title = Sign in\n}"},
        {VXPopUpContentCVModel::content("Sure?"), "{\n\t_content = Sure?\n}"},
        {VXPopUpOneBtnCVModel::btnName("OK", "kOne", 160, true),
         "{\n\t_btnEvent = kOne,\n\t_btnName = OK,\n\t_btnWidth = 160,\n\t_enabled = 1\n}"},
        {VXPopUpTwoBtnCVModel::lBtnName("Cancel", "OK", "kL", "kR"),
         "{\n\t_lBtnEvent = kL,\n\t_lBtnName = Cancel,\n\t_rBtnEvent = kR,\n\t_rBtnName = OK\n}"},
        {VXPopUpTFCVModel::defaultValue("me@example.com", "E-mail"),
         "{\n\t_defaultValue = me@example.com,\n\t_placeholder = E-mail\n}"},
        {VXPopUpSecureTFCVModel::defaultValue("pw", "Password"),
         "{\n\t_defaultValue = ******,\n\t_placeholder = Password\n}"},
        {VXPopUpFailTipsCVModel::title("Wrong code"), "{\n\t_title = Wrong code\n}"},
        {VXPopUpHelpCVModel::btnName("Help", "kHelp"), "{\n\t_btnEvent = kHelp,\n\t_btnName = Help\n}"},
        {VXPopUpBackCVModel::btnEvent("kBack"), "{\n\t_btnEvent = kBack\n}"},
        {VXPopUpDetailCVModel::padding(20, "Text", 12, VXColor::appStyle_909090()),
         "{\n\t_detail = Text,\n\t_fontColor = #909090,\n\t_fontSize = 12,\n\t_padding = 20\n}"},
        {VXUserHeaderCVModel::title("Account", "a@b.c", true, "kHead"),
         "{\n\t_eventName = kHead,\n\t_isSelected = 1,\n\t_subTitle = a@b.c,\n\t_title = Account\n}"},
        {VXUserModifyPwdCVModel::oldPwd("a", "b", "c", "kPwd"),
         "{\n\t_eventName = kPwd,\n\t_nPwd = ******,\n\t_oldPwd = ******,\n\t_reNPwd = ******\n}"},
        {VXPopUpResultViewModel::isSuccess(true, "Done"), "{\n\t_content = Done,\n\t_isSuccess = 1\n}"},
    };
    // The model is used through its VXModel base, so the fields must come from its real class. A
    // mismatch doesn't stop the loop, and the class name says which row failed.
    for (const auto &[model, expected] : cases)
        EXPECT_EQ(model->description().toStdString(), std::string(expected)) << model->metaObject()->className();
}

} // namespace
