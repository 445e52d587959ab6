#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXPopUpDetailCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/views/VXPopUpResultView.h"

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
    EXPECT_FALSE(d.contains("objectName"));
}

TEST(ModelDescription, PasswordsNeverShow)
{
    const QString pwd = VXUserModifyPwdCVModel::oldPwd("s3cret-old", "s3cret-new", "s3cret-new", "kSave")->description();
    const QString secure = VXPopUpSecureTFCVModel::defaultValue("s3cret-pw", "Password")->description();
    for (const QString &d : {pwd, secure}) {
        EXPECT_FALSE(d.contains("s3cret")) << d.toStdString();
    }
    EXPECT_TRUE(secure.contains("_placeholder = Password"));
    EXPECT_TRUE(pwd.contains("_eventName = kSave"));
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

} // namespace
