// The history read as the window reads it, for the tests: the document, or
// nothing when refused or cancelled.
#pragma once

#include "history-window/HistoryDocument.h"

#include <QDate>

#include <memory>

inline std::shared_ptr<const HistoryWindow::HistoryDocument> ReadDocument(const QStringList &paths,
                                                                          const QDate &today)
{
    auto result = HistoryWindow::HistoryDocument::Load(paths, today, {}, [] { return false; });
    if (auto *document =
            std::get_if<std::shared_ptr<const HistoryWindow::HistoryDocument>>(&result))
        return *document;
    return nullptr;
}
