#pragma once
// One screenshot in progress: asks the portal or runs a tool, then delivers the picture.
// Every bus call and the tool run without blocking the thread that started the job. Lives until
// it has finished and deletes itself.
#include "platform/VXScreenCapture.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QProcess;

class VXScreenCaptureJob : public QObject
{
    Q_OBJECT
public:
    VXScreenCaptureJob(const VXScreenCaptureRequest &request, bool usePortal, QStringList toolSearchPaths);
    void start();

    // Puts a captured picture where the request wants it; removes the source file.
    static bool deliver(const QString &capturedFile, const VXScreenCaptureRequest &request);

private Q_SLOTS:
    void portalResponse(uint response, const QVariantMap &results);

private:
    // With the bus connected: the portal when the bus has it, else a tool.
    void findPortal(bool busConnected);
    void startPortal();
    void startTool();
    void finish();

    VXScreenCaptureRequest m_request;
    bool m_usePortal;
    QStringList m_toolSearchPaths;
    QString m_requestPath;
    QString m_toolOutput;
};
