#pragma once

// The key of a record: its id; 0 means no record.
using ZrSqlKey = int;
