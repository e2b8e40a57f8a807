// The history read as the window reads it, for the tests: the document, or
// nothing when refused or cancelled.
#pragma once

#include "history-window/HistoryDocument.h"

#include <QDate>

#include <atomic>
#include <memory>

inline std::shared_ptr<const HistoryWindow::HistoryDocument> ReadDocument(const QStringList &paths,
                                                                          const QDate &today)
{
    std::atomic<bool> cancel = false;
    auto result = HistoryWindow::HistoryDocument::Load(paths, today, {}, cancel);
    if (auto *document =
            std::get_if<std::shared_ptr<const HistoryWindow::HistoryDocument>>(&result))
        return *document;
    return nullptr;
}
