mode 1
Table

Line 3

No.
---
1 2 3
