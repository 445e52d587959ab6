#pragma once
// Views and cells are found by class name (a popup's view from its model's class name, a row's
// cell from its model's). Screens register their classes here; the kit's own classes are
// registered by VXRegisterViewClasses (ui/services), which every entry point calls.
#include <QHash>
#include <QString>

#include <functional>

template <typename Base>
class VXClassFactory
{
public:
    using Maker = std::function<Base *()>;

    static void add(const QString &className, Maker maker) { makers().insert(className, std::move(maker)); }
    template <typename T>
    static void add()
    {
        add(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
    }
    static bool contains(const QString &className) { return makers().contains(className); }
    // A new instance, or nullptr when nothing is registered under the name.
    static Base *create(const QString &className)
    {
        const auto it = makers().constFind(className);
        return it == makers().constEnd() ? nullptr : it.value()();
    }

private:
    static QHash<QString, Maker> &makers()
    {
        static QHash<QString, Maker> m;
        return m;
    }
};

// The class name of a model with every "Model" deleted and white space trimmed:
// VXLoginViewModel -> VXLoginView, VXPopUpTwoBtnCVModel -> VXPopUpTwoBtnCV.
QString VXClassNameWithoutModel(const QString &modelClassName);
