/* Two letters with a tab between, whose printed gap depends on tab stops. */
a	b
