// Everything a host of the VOK language core needs.
#pragma once

#include "vok/answer_line.h"
#include "vok/diagnostic.h"
#include "vok/events.h"
#include "vok/host.h"
#include "vok/kept_run.h"
#include "vok/library.h"
#include "vok/model.h"
#include "vok/node.h"
#include "vok/parser.h"
#include "vok/printing.h"
#include "vok/run.h"
#include "vok/stage.h"
#include "vok/value.h"
#include "vok/variables.h"
