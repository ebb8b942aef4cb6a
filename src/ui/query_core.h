#pragma once
// The query engine's headers that the widgets use, in one place.

#include "data/records.h"
#include "query/all_fares.h"
#include "query/export_files.h"
#include "query/query_session.h"
#include "query/train_detail.h"
#include "query/transfer_search.h"
