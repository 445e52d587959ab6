#pragma once
// What the scroll wheel settings popup does with the entry it edits: a chosen function is
// stored at once with the keys of both directions. Services come from VXScreenServices.
#include "ui/services/VXScreenServices.h"

#include <QObject>

#include <memory>

class VXMouseKeyModel;

class VXScrollWheelSettingController : public QObject
{
    Q_OBJECT
public:
    VXScrollWheelSettingController(const std::shared_ptr<VXMouseKeyModel> &entry, const VXScreenServices &services,
                                   QObject *parent = nullptr);

    void chooseAction(const QString &actionKey);

Q_SIGNALS:
    void actionChanged();

private:
    std::shared_ptr<VXMouseKeyModel> m_entry;
    VXScreenServices m_services;
};
