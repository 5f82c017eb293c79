/*
 * Asks the project store to recover unsaved work and, when it recovers a project, shows that
 * project's quoted name in the status bar.
 */
#include "Recovery.h"

#include "ProjectCommands.h"
#include "StatusBar.h"

#include "app/Titles.h"
#include "project/StoreTexts.h"

namespace vardo::gui {

void offerRecovery(ProjectCommands& project, StatusBar& status) {
    ProjectStore& store = project.store();
    if (!store.OfferRecovery()) return;
    const std::string text =
        std::string(kStoreTexts[storetext::Recovered]) + quoted(projectNameOf(store.projectFile()));
    status.setGeneral(QString::fromStdString(text));
}

} // namespace vardo::gui
