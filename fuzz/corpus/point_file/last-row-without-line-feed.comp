mode:Normal(0)Cross(1) ,0
Table code: ,111

Line: ,2

No.                ,Position(um)               ,Value(um)
---------------------------------------------------------
1                 ,0                 ,1
2                 ,1                 ,2