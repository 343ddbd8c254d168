/*
 * Gives each item's session, sized to the item's record fields and emptied through clear.
 */
#include "items/framework/case_session.h"

#include "items/framework/job_item_state.h"

CaseSession& CaseSessionOf(ItemId id) {
    return JobItemState<CaseSession>(
        id, [](const DesignItem& it) { return CaseSession(it.recordFields); }, [](CaseSession& s) { s.clear(); });
}
