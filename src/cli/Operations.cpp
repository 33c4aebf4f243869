/*
 * Makes a new operation object for the kind asked for and hands its ownership to the caller.
 * Operations keep state between calls, such as the file a download has opened, so units cannot
 * share one object. Two classes serve two kinds each, told apart by a constructor flag.
 */
#include "cli/Operations.h"

#include "cli/ConfigDownloadOperation.h"
#include "cli/ConfigSaveOperation.h"
#include "cli/CountClearOperation.h"
#include "cli/CountWatchOperation.h"
#include "cli/IdentifyOperation.h"
#include "cli/RegisterReadOperation.h"
#include "cli/RegisterWriteOperation.h"
#include "cli/StoreConfigOperation.h"
#include "cli/TableDownloadOperation.h"
#include "cli/TableReadOperation.h"

namespace vorn::cli {

std::unique_ptr<Operation> MakeOperation(OperationKind kind) {
    switch (kind) {
        case OperationKind::Identify:
            return std::make_unique<IdentifyOperation>();
        case OperationKind::ReadRegister:
            return std::make_unique<RegisterReadOperation>();
        case OperationKind::WriteRegister:
            return std::make_unique<RegisterWriteOperation>();
        case OperationKind::SaveConfig:
            return std::make_unique<ConfigSaveOperation>();
        case OperationKind::CompareConfig:
            // False stops after the compare; true goes on to the question and the download.
            return std::make_unique<ConfigDownloadOperation>(false);
        case OperationKind::DownloadConfig:
            return std::make_unique<ConfigDownloadOperation>(true);
        case OperationKind::DownloadTable:
            // Here true selects the clearing, not the download as it does for the configuration
            // above.
            return std::make_unique<TableDownloadOperation>(false);
        case OperationKind::ClearTable:
            return std::make_unique<TableDownloadOperation>(true);
        case OperationKind::ReadTable:
            return std::make_unique<TableReadOperation>();
        case OperationKind::StoreConfig:
            return std::make_unique<StoreConfigOperation>();
        case OperationKind::ClearCounts:
            return std::make_unique<CountClearOperation>();
        case OperationKind::WatchCounts:
            return std::make_unique<CountWatchOperation>();
    }
    // A kind without a case above ends here as null, so a new kind needs its own case.
    return nullptr;
}

}  // namespace vorn::cli
