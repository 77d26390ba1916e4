/*
 * Holds the Chinese wording of the log-on window as inline constants, so that every source file
 * including it shares one object per text. Most are plain labels, but some carry meaning for the
 * code: frmLogOn compares a label with kNewUser, appends kCaptionSuffix to the product title and
 * builds a file name with kFileSuffix. The refusal texts of import and delete take their reason
 * from mdlMegBox, which is why its header is needed here.
 */
#pragma once
#include "frame/mdlMegBox.h"

#include <QString>

// The texts of the log-on window and of the learning-record file, in one place.
namespace LogOnTexts {
inline const QString kCaptionSuffix = QStringLiteral(" - 登录");
inline const QString kMinimiseTip = QStringLiteral("最小化");
inline const QString kCloseTip = QStringLiteral("关闭");
inline const QString kUserName = QStringLiteral("用户：");
inline const QString kUserNameTip = QStringLiteral("起一个你喜欢的名字，写在这。");
inline const QString kUserPass = QStringLiteral("密码：");
inline const QString kUserPassTip = QStringLiteral("输入一个密码，保护你的学习记录。一定不能忘记噢！");
// Shown inside the disabled box that takes the password box's place when the chosen account has an
// empty stored password.
inline const QString kNoPass = QStringLiteral("帐户没有密码");
// Also a marker: frmLogOn tells the new-learner notice from a passing status by comparing the
// label with this text. It must therefore stay different from kExportDone and kImportDone, or
// those would not be hidden after their five seconds.
inline const QString kNewUser = QStringLiteral("新用户");
inline const QString kFreeStudy = QStringLiteral("自由学习模式");
inline const QString kFreeStudyTip = QStringLiteral("自由学习，不作学习记录，不会提示复习。");
inline const QString kSmartReview = QStringLiteral("智能复习模式");
inline const QString kSmartReviewTip = QStringLiteral("依据“艾滨濠斯记忆曲线”，智能提醒用户复习。");
inline const QString kHelpLink = QStringLiteral("如何开始学习?我知道");
inline const QString kLogOn = QStringLiteral("开始学习");
inline const QString kLogOnTip = QStringLiteral("按这里就可以开始学习了。好的开始是成功的一半！加油吧！");
inline const QString kDelete = QStringLiteral("删除当前用户");
inline const QString kDeleteTip = QStringLiteral("按这里会删除当前用户的所有学习记录和软件设置，千万小心！");
inline const QString kExport = QStringLiteral("导出学习记录");
inline const QString kImport = QStringLiteral("导入学习记录");

inline const QString kOkButton = QStringLiteral("^确定&");
inline const QString kEmptyName = QStringLiteral("用户姓名不能为空！");
inline const QString kWrongPassword = QStringLiteral("用户密码错误！");
inline const QString kNoAccount = QStringLiteral("不存在这个帐户！");
// What is told as not saved when the learner database refuses writing at log-on.
inline const QString kNewAccountRecord = QStringLiteral("新同学的帐户");
inline const QString kLogOnRecord = QStringLiteral("本次登录的时间和学习模式");
inline const QString kDeleteTitle = QStringLiteral("要小心啊！");
// cmdDelete_Click deletes on the answer 0 and on no other, so a change to this button list has to
// keep 0 as the confirming answer.
inline const QString kDeleteButtons = QStringLiteral("^确定&^取消&@1#");
inline QString deleteQuestion(const QString &name)
{
    return QStringLiteral("将删除 ") + name + QStringLiteral(" 的学习记录！") + QStringLiteral("\r\n")
        + QStringLiteral("删除过程不可恢复，你确信！");
}
inline const QString kHelpTitle = QStringLiteral("如何开始学习?");
inline const QString kHelpButton = QStringLiteral("^我知道了&");
inline const QString kHelpText = QStringLiteral("在用户姓名框中输入你的名字（程序会记住这个名字，以后可以选择"
                                                "），同时建议你在密码框中输入一个密码以保护你的学习记录"
                                                "（密码一旦输入不可更改，可不输）；最后点击我要登录按钮就可以"
                                                "开始学习了。特别提醒：如果你输入了密码一定要记住，"
                                                "否则将不能以此用户身份学习。");

// Database files that did not open at start-up.
inline const QString kCannotStudy = QStringLiteral("不能开始学习，程序没有改动任何文件。");

// Learning-record file.
inline const QString kExportTitle = QStringLiteral("导出学习记录");
inline const QString kImportTitle = QStringLiteral("导入学习记录");
inline const QString kFileFilter = QStringLiteral("学习记录文件 (*.mem)");
// Without a dot: the export proposes name, dot and suffix, so "Tom" becomes "Tom.mem", and the
// file dialog adds the dot to its default suffix itself.
inline const QString kFileSuffix = QStringLiteral("mem");
// Serves three cases of the export: a blank name, a name without account, and an export that
// reports NoLearner.
inline const QString kExportNeedsLearner = QStringLiteral("用户姓名不能为空，也不能是新用户！");
inline const QString kExportDone = QStringLiteral("导出成功");
// Writes that the disk or the folder refused, told as the program tells every write not saved:
// what, "没能保存：" (or "没能删除："), and why.
inline const QString kExportFailed
    = QStringLiteral("学习记录文件没能保存：磁盘已满，或所选的文件夹不能写入。");
inline const QString kImportDone = QStringLiteral("导入成功");
inline const QString kImportDamaged = QStringLiteral("学习记录文件无效或被损坏，导入停止！");
inline const QString kImportPasswordDiffers
    = QStringLiteral("存在相同“姓名”的学习记录，但是密码不同，导入停止！");
inline const QString kImportVersionError = QStringLiteral("学习记录文件版本错误，导入停止！");
inline const QString kImportNeedsPassword
    = QStringLiteral("存在相同“姓名”的学习记录，请在密码框中输入这个用户的密码后重新导入！");
inline const QString kImportWriteRefused = QStringLiteral("导入的学习记录没能保存：") + mdlMegBox::kWriteRefusedReason;
inline const QString kDeleteRefused = QStringLiteral("学习记录没能删除：") + mdlMegBox::kWriteRefusedReason;
}
