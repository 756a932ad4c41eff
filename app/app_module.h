#pragma once

// The application module's side of the engine interface (mezalo_engine.h):
// the host program loads this module and drives it through the exported C
// functions, which forward to the functions below.
//
// The engine is the application: creating it makes the QApplication (or
// takes the one the host made) and the composition root; the view
// controller starts the session and holds its window inside the view, the
// root widget the host embeds; destroying the controller shuts the
// application down. The native plug-ins bind their seams through the root.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "mezalo_engine.h"

class QWidget;

namespace mezalo {
class CompositionRoot;
}

namespace mezalo::module {

MezaloEngineRef createEngine(const MezaloEngineProperties* properties);
MezaloViewControllerRef createViewController(int width, int height, MezaloEngineRef engine);
void destroyViewController(MezaloViewControllerRef controller);
MezaloEngineRef engineOf(MezaloViewControllerRef controller);
MezaloViewRef viewOf(MezaloViewControllerRef controller);
MezaloNativeWindow nativeWindowOf(MezaloViewRef view);
bool handleTopLevelMessage(MezaloViewControllerRef controller, MezaloNativeWindow window, std::uint32_t message,
                           std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);
void reloadSystemFonts(MezaloEngineRef engine);
void setNextFrameCallback(MezaloEngineRef engine, MezaloVoidCallback callback, void* userData);
void forceRedraw(MezaloViewControllerRef controller);
MezaloPluginRegistrarRef registrarFor(MezaloEngineRef engine, const char* pluginName);
void addChannel(MezaloPluginRegistrarRef registrar, const char* channel);
std::uint32_t dpiForMonitor(MezaloMonitor monitor);
void resyncOutputStreams();

void registerConnectivity(MezaloPluginRegistrarRef registrar);
// No file-dialog seam yet: attaches its channel and binds nothing.
void registerFileSelector(MezaloPluginRegistrarRef registrar);
void registerNotifications(MezaloPluginRegistrarRef registrar);
// Answers "granted" to every question.
void registerPermissions(MezaloPluginRegistrarRef registrar);
void registerPrinting(MezaloPluginRegistrarRef registrar);
// No URL-opener seam yet: attaches its channel and binds nothing.
void registerUrlLauncher(MezaloPluginRegistrarRef registrar);

// The engine's state, for tests.
CompositionRoot* rootOf(MezaloEngineRef engine);
QWidget* widgetOf(MezaloViewRef view);
// The channels attached so far, in order.
QStringList channelsOf(MezaloEngineRef engine);
// A channel's answer to a question; empty when the channel answers nothing.
QString ask(MezaloEngineRef engine, const QString& channel, const QString& question);

}  // namespace mezalo::module
