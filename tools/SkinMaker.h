#pragma once
#include <QString>
#include <QStringList>

// The skins and background pictures of the installation, painted at build time:
//   Skin\<name>\Beauty.res, Caption.res, Window0.res..Window3.res   one folder per skin; "Default"
//                                                                   is the default skin, and one skin
//                                                                   comes without Window1.res
//   Skin\Default.jpg and further .jpg and .gif background pictures
// and the current skin in the program folder itself (the default skin with Default.jpg as Beauty.res).
namespace SkinMaker {
bool makeSkins(const QString &outFolder, QString *error);
// The names of the skin folders makeSkins writes, the default one first.
QStringList skinNames();
// The background pictures makeSkins writes into the skin folder, Default.jpg first.
QStringList backgroundNames();
}
